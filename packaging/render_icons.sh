#!/usr/bin/env bash
# Renders the PNG sizes of the application icon from its SVG. The PNGs are
# committed, so building the project needs no SVG renderer; run this after
# changing the SVG (needs rsvg-convert from the librsvg2-bin package).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
svg="$here/icons/org.qdx.Terminal.svg"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$here/icons/${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$here/icons/${size}x${size}/org.qdx.Terminal.png" "$svg"
done
