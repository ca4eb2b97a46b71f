#!/usr/bin/env bash
# Makes this build tree's packages into $QV_PKG_DIR/current with the
# tree's own CPack configuration, and a lower version of kxext-libs and
# kxext-tools into $QV_PKG_DIR/lower for the upgrade test (its Depends are
# not computed: only the version and the relations between the two matter).
set -euo pipefail

rm -rf "$QV_PKG_DIR"
mkdir -p "$QV_PKG_DIR"
# Uncompressed: these packages never leave the build tree, and compressing
# the sanitizer builds' binaries was most of this test's time; dpkg reads a
# plain data.tar as it reads scripts/package.sh's xz one.
"$QV_PKG_CPACK" --config "$QV_PKG_CONFIG" -B "$QV_PKG_DIR/current" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=none >"$QV_PKG_DIR/cpack-current.log" 2>&1 ||
  { cat "$QV_PKG_DIR/cpack-current.log"; exit 1; }
"$QV_PKG_CPACK" --config "$QV_PKG_CONFIG" -B "$QV_PKG_DIR/lower" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=none -D CPACK_PACKAGE_VERSION=0.0.1 \
  -D "CPACK_COMPONENTS_ALL=libs;tools" -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF \
  >"$QV_PKG_DIR/cpack-lower.log" 2>&1 ||
  { cat "$QV_PKG_DIR/cpack-lower.log"; exit 1; }
# CPack's own staging is large and no test reads it.
rm -rf "$QV_PKG_DIR/current/_CPack_Packages" "$QV_PKG_DIR/lower/_CPack_Packages"
ls -l "$QV_PKG_DIR"/current/*.deb "$QV_PKG_DIR"/lower/*.deb
