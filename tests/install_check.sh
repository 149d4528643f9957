#!/usr/bin/env bash
# Installs goldspiral into a scratch tree and checks what a desktop and a packager read there:
# the AppStream data and the menu entry validate under one application id, the man pages and
# the bash completion are in place, and the completion completes.
#   install_check.sh BUILD_DIR SCRATCH APP_ID
set -euo pipefail
build=$1 scratch=$2 id=$3
rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
cd "$scratch/usr"
fail() { echo "FAIL $*"; exit 1; }
for f in bin/goldspiral bin/goldspiral-render share/man/man1/goldspiral.1.gz share/man/man1/goldspiral-render.1.gz \
         share/bash-completion/completions/goldspiral-render share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg share/doc/goldspiral/copyright; do
  [ -f "$f" ] || fail "missing $f"
done
appstreamcli validate --no-net --pedantic "share/metainfo/$id.metainfo.xml" || fail "metainfo does not validate"
desktop-file-validate "share/applications/$id.desktop" || fail "desktop file does not validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "share/metainfo/$id.metainfo.xml" || fail "launchable"
grep -q "^Icon=$id$" "share/applications/$id.desktop" || fail "icon name"
grep -q "^Keywords=" "share/applications/$id.desktop" || fail "no keywords"
zcat share/man/man1/goldspiral-render.1.gz | grep -qF 'svg\-text' || fail "man page lacks --svg-text"
# The completion offers the options that begin with what is typed.
words=$(bash -c "source share/bash-completion/completions/goldspiral-render
  COMP_WORDS=(goldspiral-render --nu); COMP_CWORD=1; _goldspiral_render; echo \${COMPREPLY[*]}")
[ "$words" = "--number-color --numbers" ] || fail "completion of --nu gave '$words'"
words=$(bash -c "source share/bash-completion/completions/goldspiral-render
  COMP_WORDS=(goldspiral-render --svg-text o); COMP_CWORD=2; _goldspiral_render; echo \${COMPREPLY[*]}")
[ "$words" = "outlines" ] || fail "completion of --svg-text o gave '$words'"
# After an option that names a file: folders, and the files of the kinds it reads or writes.
mkdir -p "$scratch/kinds/folder"
touch "$scratch/kinds/a.png" "$scratch/kinds/B.PNG" "$scratch/kinds/c.svg" "$scratch/kinds/d.bmp"
words=$(cd "$scratch/kinds" && bash -c "source $scratch/usr/share/bash-completion/completions/goldspiral-render
  COMP_WORDS=(goldspiral-render --png ''); COMP_CWORD=2; _goldspiral_render; echo \${COMPREPLY[*]}")
[ "$words" = "folder a.png B.PNG" ] || fail "completion after --png gave '$words'"
"$scratch/usr/bin/goldspiral-render" --version | grep -q '^goldspiral-render [0-9]' || fail "--version"
# The installed renderer finds its modules beside it: a PDF and a DXF are written.
"$scratch/usr/bin/goldspiral-render" --pdf "$scratch/a.pdf" --dxf "$scratch/a.dxf" || fail "the installed renderer's PDF or DXF"
head -c 5 "$scratch/a.pdf" | grep -q '^%PDF-' || fail "the installed renderer's PDF"
grep -q '^EOF$' "$scratch/a.dxf" || fail "the installed renderer's DXF"
echo "install tree checks: 1 passed, 0 failed"
