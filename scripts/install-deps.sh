#!/bin/sh
# Installs the Debian 12 packages that building and testing Talvo need.
# Idempotent: packages already installed are skipped.
set -eu

PACKAGES="
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools libqt5svg5-dev
  libgtest-dev libgmock-dev googletest
  libboost-dev qt5keychain-dev libpolyclipping-dev
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" != "0" ]; then
  SUDO="sudo"
fi
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
