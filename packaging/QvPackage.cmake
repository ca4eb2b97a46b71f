# The Debian packages, one per install component, made by CPack's DEB
# generator from the build tree as it is (scripts/package.sh builds the
# Release configuration first; the package tests take whichever tree they
# run in, laid out the same: see QV_LIBDIR). cpack --config
# <build>/CPackConfig.cmake -B <folder>.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kxext)
set(CPACK_PACKAGE_VENDOR "Quovant")
set(CPACK_PACKAGE_CONTACT "${QV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${QV_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Linux software of the KXExt broadcast video I/O boards")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL libs services tools vigilplay dev sim)
# Depends from the libraries each package's programs and modules link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)

set(QV_DEB ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(QV_FULL_MODULE_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${QV_MODULE_DIR})
set(QV_FULL_BINDIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
# The registrations directory when the configuration names none: the
# runtime's own default.
set(QV_DEFAULT_REG_DIR /lib/quovant/QVComRegistrations)
set(QV_DAEMON_UNITS "kxextserver.service qvtavloreserver.service")

# qv_deb_package(<component> <name> <summary> <description>
#                [SCRIPTS <template> <script>...] [MODULES "<file>..."] [CONTROL <file>...])
#
# One package's name, description and control files: its maintainer
# scripts from debian/<template>.<script>.in (MODULES names the modules the
# "modules" scripts register), other control files from debian/<file>.in.
function(qv_deb_package component name summary description)
  cmake_parse_arguments(ARG "" "MODULES" "SCRIPTS;CONTROL" ${ARGN})
  set(template)
  if(ARG_SCRIPTS)
    list(POP_FRONT ARG_SCRIPTS template)
  endif()
  string(TOUPPER ${component} up)
  set(CPACK_DEBIAN_${up}_PACKAGE_NAME ${name} PARENT_SCOPE)
  set(CPACK_COMPONENT_${up}_DESCRIPTION "${summary}\n${description}" PARENT_SCOPE)
  set(extra)
  set(QV_PKG_MODULES "${ARG_MODULES}")
  foreach(script ${ARG_SCRIPTS})
    set(in ${CMAKE_CURRENT_SOURCE_DIR}/debian/${template}.${script}.in)
    set(out ${QV_DEB}/${name}/${script})
    configure_file(${in} ${out} @ONLY)
    file(CHMOD ${out} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
    list(APPEND extra ${out})
  endforeach()
  foreach(file ${ARG_CONTROL})
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/debian/${file}.in ${QV_DEB}/${name}/${file} @ONLY)
    list(APPEND extra ${QV_DEB}/${name}/${file})
  endforeach()
  set(CPACK_DEBIAN_${up}_PACKAGE_CONTROL_EXTRA "${extra}" PARENT_SCOPE)
endfunction()

qv_deb_package(libs kxext-libs
  "KXExt component modules: toolkit and image conversion"
  " libQVToolKit (shared memory, RAM FIFOs, resource arbitration) and\n libQVConvertImage (colour conversion, resizing, compositing, deinterlacing,\n codecs), the component modules of the KXExt board software, registered\n with qvregsvr on installation, and the component runtime's configuration."
  MODULES "libQVToolKit.so libQVConvertImage.so"
  SCRIPTS modules postinst prerm postrm CONTROL conffiles)
qv_deb_package(services kxext-services
  "KXExt daemon hosts: board server and Tavlore server"
  " kxextserver keeps the board manager's server alive and qvtavloreserver\n the Tavlore server, each a systemd service of Type=notify. Installation\n enables both units; they start once the board manager is registered."
  SCRIPTS units postinst prerm postrm)
qv_deb_package(tools kxext-tools
  "KXExt tools: module registration, firmware update, zone-alert tools"
  " qvregsvr registers component modules, kxfwflash updates board\n firmware, Zonecaster generates zone-alert sections with a property\n server, Zonewatch checks them and Knobview shows the properties.")
qv_deb_package(vigilplay vigilplay
  "KXExt sample playout server with HTTP API and web page"
  " vigilplay plays movies and live inputs to a KXExt board's title\n engine, controlled through an HTTP API and the web page it serves.")
qv_deb_package(dev kxext-dev
  "KXExt development files: interfaces, runtime, pkg-config and CMake"
  " The interface headers of the component runtime, the image conversion\n and toolkit modules and the kx460ml core, the runtime as a static\n library, qvruntime.pc for pkg-config and a CMake package (qvruntime).")
qv_deb_package(sim kxext-sim
  "KXExt simulated platform modules, for demonstration and tests"
  " Simulations of the board manager, the Tavlore server and the movie\n reader, written from what the KXExt software expects. They drive no\n hardware; installation registers them so the daemons and vigilplay run\n without a board."
  MODULES "libKXExtSim.so libTavloreSim.so"
  SCRIPTS modules postinst prerm postrm)

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_ARCHITECTURE amd64)

# The packages' relations carry the version CPack is run with (a lower one
# for the upgrade test), so they are set when CPack runs.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/CPackProject.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/CPackProject.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackProject.cmake)

include(CPack)
