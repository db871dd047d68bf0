# Debian source packages for the builds, shared by scripts/setup and scripts/web (sourced, not run).
#   source_packages_ready          adds a deb-src entry when there is none (and runs apt-get update)
#   fetch_source DIR NAME=VERSION  unpacks the source package into DIR/NAME, once
# Pinned versions: a security update that replaces a revision in the archive is taken in its
# place when the upstream version is the same; another upstream version stops the script.

# Box2D is built from source for the native and the browser build alike (deps/box2d).
box2d_pin=box2d=2.4.1-3
# Where scripts/setup unpacks what the native build compiles (CMake's KESTRANE_SOURCES).
kestrane_sources="${KESTRANE_SOURCES:-$HOME/.cache/kestrane/src}"

sources_sudo=""
[ "$(id -u)" -eq 0 ] || sources_sudo="sudo"

source_packages_ready() {
  # `apt-get source` needs a deb-src entry; one is added beside the binary entries when none is there.
  if ! grep -rqs '^\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm bookworm-updates" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
      "Types: deb-src" "URIs: http://deb.debian.org/debian-security" "Suites: bookworm-security" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $sources_sudo tee /etc/apt/sources.list.d/kestrane-src.sources >/dev/null
    $sources_sudo apt-get update
  fi
}

fetch_source() {  # fetch_source DIR NAME=VERSION
  local dir=$1 name="${2%%=*}" version="${2#*=}"
  [ -d "$dir/$name" ] && return
  local upstream="${version#*:}"
  upstream="${upstream%-*}"
  local tmp="$dir/.fetch-$name"
  rm -rf "$tmp" && mkdir -p "$tmp"
  (cd "$tmp" && { apt-get source -qq --download-only "$2" || {
      echo "sources: $2 is not in the archive; taking the archive's revision of $upstream" >&2
      apt-get source -qq --download-only "$name"; }; }) 2>&1 | grep -v '^W: Download is performed unsandboxed' >&2 || true
  local dsc
  dsc=$(ls "$tmp"/*.dsc 2>/dev/null | head -n 1)
  [ -n "$dsc" ] || { echo "sources: could not fetch the source package $name" >&2; exit 1; }
  local got
  got=$(sed -n 's/^Version: //p' "$dsc" | head -n 1)
  got="${got#*:}"
  [ "${got%-*}" = "$upstream" ] || {
    echo "sources: $name is no longer $upstream in the archive; update its pin" >&2; exit 1; }
  (cd "$tmp" && dpkg-source -x --no-check "$dsc" tree >/dev/null)
  mv "$tmp/tree" "$dir/$name"
  rm -rf "$tmp"
}
