#!/usr/bin/env bash
# How the wasm libraries are built: SDL2, SDL2_image, SDL2_ttf, FreeType and SQLite from
# Debian's sources, into PREFIX, in the empty folder WORK. scripts/web-prefix.sh says where
# and when, and keys its cache by this file.
# Usage: scripts/web-libs.sh PREFIX WORK
set -euo pipefail
export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
prefix=$1 work=$2
jobs=${FC_JOBS:-$(nproc)}
packages=(libsdl2 libsdl2-image libsdl2-ttf freetype sqlite3)
cd "$work"
for p in "${packages[@]}"; do apt-get source -qq "$p" >/dev/null; done
src() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
build() {  # NAME SOURCE [cmake options...]
  local name=$1 source=$2; shift 2
  emcmake cmake -S "$source" -B "$work/build-$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1
  cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1
}

# SDL2 without threads (none on a plain page), without the devices and drivers a phone page
# does not use, and without YUV pictures and RLE blits (the game draws RGBA).
build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
  -DCMAKE_C_FLAGS="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0"

# FreeType with only what a TrueType font needs: the driver, its tables, the outline renderer.
ft=$(src freetype)
cat > "$ft/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
# No compressed fonts, no glyph-name table, no hinting bytecode: a plain TrueType font drawn
# large on a phone screen needs none of them.
for option in FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_ADOBE_GLYPH_LIST \
              TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING; do
  sed -i -E "s|^#define ${option}( .*)?$|/* ${option} off */|" "$ft/include/freetype/config/ftoption.h"
done
build freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SDL2_image with PNG (stb) and SVG (bundled) only, at full speed: its SVG rasteriser draws every
# picture at the phone's resolution, and at -O3 it takes a third to a half less time than at -Os
# (the wasm grows by 55 KB, 3 %).
formats=(-DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON)
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do formats+=(-DSDL2IMAGE_$f=OFF); done
build sdl2-image "$(src libsdl2-image)" -DCMAKE_BUILD_TYPE=Release \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON "${formats[@]}"
# Its installed package asks for libpng even with the stb backend.
sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"

build sdl2-ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -Dfreetype_DIR="$prefix/lib/cmake/freetype"

# SQLite: the amalgamation is generated with the host tools, then compiled once for wasm.
mkdir -p "$work/build-sqlite" && cd "$work/build-sqlite"
"$(src sqlite3)/configure" >sqlite.log 2>&1
make -j"$jobs" sqlite3.c sqlite3.h >>sqlite.log 2>&1
emcc -Os -c sqlite3.c -o sqlite3.o -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
  -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
  -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_TRACE \
  -DSQLITE_OMIT_JSON -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_TCL_VARIABLE
emar rcs libsqlite3.a sqlite3.o
mkdir -p "$prefix/lib" "$prefix/include"
cp libsqlite3.a "$prefix/lib/" && cp sqlite3.h "$prefix/include/"

# nlohmann-json is header-only: its headers and CMake package, since the host's /usr stays out.
mkdir -p "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

