# bash completion for goldspiral-render
_goldspiral_render() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -o|--output|--png|--svg|--pdf|--dxf|--from)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --numbers)
      COMPREPLY=($(compgen -W "on off" -- "$cur"))
      return ;;
    --svg-text)
      COMPREPLY=($(compgen -W "text outlines" -- "$cur"))
      return ;;
    --x0|--y0|--radius|--color|--count|--ratio|--number-color|--background|--size|--dpi)
      return ;;
  esac
  COMPREPLY=($(compgen -W "--from --x0 --y0 --radius --color --count --ratio --number-color
    --background --numbers -o --output --png --svg --svg-text --pdf --dxf --size --dpi --trace --help --version" -- "$cur"))
}
complete -o filenames -F _goldspiral_render goldspiral-render
