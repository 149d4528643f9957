# bash completion for goldspiral-render
_goldspiral_render() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -o|--output|--png|--svg|--pdf|--dxf|--from|--video|--animate-to)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --numbers)
      COMPREPLY=($(compgen -W "on off" -- "$cur"))
      return ;;
    --animate)
      COMPREPLY=($(compgen -W "count x0= y0= radius= count= ratio= color.red= color.green= color.blue=
        number-color.red= number-color.green= number-color.blue= background.red= background.green=
        background.blue=" -- "$cur"))
      return ;;
    --svg-text)
      COMPREPLY=($(compgen -W "text outlines" -- "$cur"))
      return ;;
    --x0|--y0|--radius|--color|--count|--ratio|--number-color|--background|--size|--dpi|--frames|--fps|--hold)
      return ;;
  esac
  COMPREPLY=($(compgen -W "--from --x0 --y0 --radius --color --count --ratio --number-color
    --background --numbers -o --output --png --svg --svg-text --pdf --dxf --size --dpi --trace
    --animate --animate-to --frames --fps --hold --video --help --version" -- "$cur"))
}
complete -o filenames -F _goldspiral_render goldspiral-render
