#!/bin/sh
# Validates the desktop entry and the AppStream metadata as built, and the
# tree that `cmake --install` makes from this build.
# Usage: validate.sh entry|metainfo|tree SOURCE_DIR BUILD_DIR
set -eu
here=$(dirname "$0")
. "$here/require.sh"
what=$1 source=$2 build=$3

# The component id is the desktop entry's plain name: we own no domain to
# build a reverse-DNS id from. AppStream warns about that and nothing else.
override=--override=cid-desktopapp-is-not-rdns=info

case $what in
entry)
  require_program desktop-file-validate desktop-file-utils
  # Hints (such as two main categories, System and Utility) are not failures.
  desktop-file-validate "$source/data/zodizede.desktop"
  ;;
metainfo)
  require_program appstreamcli appstream
  appstreamcli validate --no-net "$override" \
    "$build/data/zodizede.metainfo.xml" "$build/data/metainfo-with-urls.xml"
  ;;
tree)
  require_program appstreamcli appstream
  require_program desktop-file-validate desktop-file-utils
  root=$(mktemp -d /tmp/zodizede-install-XXXXXX)
  trap 'rm -rf "$root"' EXIT
  DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
  status=0
  for file in \
      bin/zodizede bin/zodizede-check \
      share/applications/zodizede.desktop \
      share/metainfo/zodizede.metainfo.xml \
      share/man/man1/zodizede.1.gz share/man/man1/zodizede-check.1.gz \
      share/doc/zodizede/changelog.gz \
      share/zodizede/translations/zodizede_de.qm share/zodizede/translations/zodizede_fr.qm \
      share/zodizede/translations/zodizede_es.qm share/zodizede/translations/zodizede_en.qm \
      share/doc/zodizede/copyright \
      share/icons/hicolor/scalable/apps/zodizede.svg \
      share/icons/hicolor/16x16/apps/zodizede.png \
      share/icons/hicolor/48x48/apps/zodizede.png \
      share/icons/hicolor/256x256/apps/zodizede.png; do
    [ -s "$root/usr/$file" ] || { echo "not installed: /usr/$file" >&2; status=1; }
  done
  # The window's home page is the installed manual: it must be where the
  # program will look for it, below the prefix the build was configured for.
  homepage=$(sed -n 's/^ZODIZEDE_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  case $homepage in
  "file://$prefix/"*)
    manual=${homepage#"file://$prefix/"}
    [ -s "$root/usr/$manual" ] || { echo "the home page $homepage is not installed" >&2; status=1; }
    ;;
  *) echo "the home page $homepage is not a file below $prefix; not checked" ;;
  esac
  desktop-file-validate "$root/usr/share/applications/zodizede.desktop" || status=1
  appstreamcli validate-tree --no-net "$override" "$root" || status=1
  exit $status
  ;;
*)
  echo "usage: $0 entry|metainfo|tree SOURCE_DIR BUILD_DIR" >&2
  exit 2
  ;;
esac
