#!/bin/sh
# check-core-includes.sh SRC_DIR [QT_INCLUDE_DIR]
# Fails when a core source file (SRC_DIR/*.cpp|h, SRC_DIR/Document/ and
# SRC_DIR/utility/, except u_*, application/, UI/ and main.cpp) includes a
# header of a widget module (Qt Widgets, Qt Print Support, Qt WebEngine) or a
# user-interface header (u_*.h, application/, UI/). Prints every offending file:line.
# The header names of the widget modules are read from QT_INCLUDE_DIR when
# given; a list of the common ones is always checked.
set -eu

src=${1:?usage: check-core-includes.sh SRC_DIR [QT_INCLUDE_DIR]}
qt=${2:-}

names=$(mktemp)
trap 'rm -f "$names"' EXIT
for n in QtWidgets QtPrintSupport QtWebEngine QtWebEngineCore QtWebEngineWidgets \
         QApplication QWidget QDialog QMainWindow QMessageBox QFileDialog QAction QMenu QMenuBar \
         QToolBar QLabel QPushButton QLineEdit QCheckBox QComboBox QGroupBox QLayout QBoxLayout \
         QHBoxLayout QVBoxLayout QGridLayout QScrollArea QSplashScreen QStyle QPrinter QPrintDialog \
         QPrintPreviewDialog QWebEngineView QWebEnginePage; do
  echo "$n" >> "$names"
done
if [ -n "$qt" ]; then
  for module in QtWidgets QtPrintSupport QtWebEngine QtWebEngineCore QtWebEngineWidgets; do
    if [ -d "$qt/$module" ]; then
      ls "$qt/$module" >> "$names"
    fi
  done
fi

files=$(find "$src" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) ! -name 'u_*' ! -name 'main.cpp'
        for sub in Document utility; do
          if [ -d "$src/$sub" ]; then
            find "$src/$sub" -type f \( -name '*.cpp' -o -name '*.h' \) ! -name 'u_*'
          fi
        done)
if [ -z "$files" ]; then
  echo "check-core-includes: no core sources below $src" >&2
  exit 2
fi

# shellcheck disable=SC2086
awk -v namesfile="$names" '
  BEGIN {
    while ((getline n < namesfile) > 0)
      bad[n] = 1
    found = 0
  }
  /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", line)
    sub(/[>"].*$/, "", line)
    base = line
    sub(/^.*\//, "", base)
    if (line ~ /^(u_[^\/]*\.h|application\/|UI\/|Qt(Widgets|PrintSupport|WebEngine[A-Za-z]*)\/)/ ||
        ((line == base || line ~ /^Qt[A-Za-z]*\//) && (base in bad))) {
      print FILENAME ":" FNR ": " $0
      found = 1
    }
  }
  END {
    if (found) {
      print "core files must not include widget or user-interface headers" > "/dev/stderr"
      exit 1
    }
  }
' $files
echo "check-core-includes: core includes no widget or user-interface header"
