# bash completion for goldspiral-render
# The files of the kinds an option reads or writes (by extension, in either case), and folders.
_goldspiral_render_files() {
  local extension name IFS=$'\n'
  COMPREPLY=($(compgen -d -- "$cur"))
  [ $# -eq 0 ] && COMPREPLY=($(compgen -f -- "$cur"))  # no extension: any file
  for extension in "$@"; do
    for name in $(compgen -f -X "!*.$extension" -- "$cur") $(compgen -f -X "!*.${extension^^}" -- "$cur"); do
      [[ -d $name ]] || COMPREPLY+=("$name")
    done
  done
}
_goldspiral_render() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -o|--output) _goldspiral_render_files bmp; return ;;
    --png) _goldspiral_render_files png; return ;;
    --svg) _goldspiral_render_files svg; return ;;
    --pdf) _goldspiral_render_files pdf; return ;;
    --dxf) _goldspiral_render_files dxf; return ;;
    --from|--animate-to) _goldspiral_render_files png svg pdf dxf webm mp4 gif; return ;;
    --video) _goldspiral_render_files webm mp4 gif png; return ;;
    --batch) _goldspiral_render_files ; return ;;
    --numbers)
      COMPREPLY=($(compgen -W "on off" -- "$cur"))
      return ;;
    --animate)
      COMPREPLY=($(compgen -W "count x0= y0= radius= count= ratio= color.red= color.green= color.blue=
        number-color.red= number-color.green= number-color.blue= background.red= background.green=
        background.blue=" -- "$cur"))
      return ;;
    --circle-colors)
      COMPREPLY=($(compgen -W "one gradient: map: list: palette:" -- "$cur"))
      return ;;
    --sweep|--grid)
      COMPREPLY=($(compgen -W "x0= y0= radius= count= ratio= color.red= color.green= color.blue=
        number-color.red= number-color.green= number-color.blue= background.red= background.green=
        background.blue=" -- "$cur"))
      return ;;
    --svg-text)
      COMPREPLY=($(compgen -W "text outlines" -- "$cur"))
      return ;;
    --edges)
      COMPREPLY=($(compgen -W "sharp smooth" -- "$cur"))
      return ;;
    --x0|--y0|--radius|--color|--count|--ratio|--number-color|--background|--arms|--size|--dpi|--frames|--fps|--hold)
      return ;;
    --jobs|--steps|--cell|--cell-size)
      return ;;
  esac
  COMPREPLY=($(compgen -W "--from --cell --x0 --y0 --radius --color --count --ratio --number-color
    --background --numbers --edges --circle-colors --arms -o --output --png --svg --svg-text --pdf --dxf --size --dpi --trace
    --animate --animate-to --frames --fps --hold --video --batch --sweep --steps --grid --cell-size --jobs --help -h --version" -- "$cur"))
}
complete -o filenames -F _goldspiral_render goldspiral-render
