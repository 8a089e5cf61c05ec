# SPDX-License-Identifier: GPL-3.0-or-later
# pugixml, SimpleIni and GoogleTest from their sources, for a build that cannot use
# Debian's packages (included by the top CMakeLists.txt when MQ_THIRD_PARTY_DIR is
# set: the Windows cross build, and the Windows and macOS builds of the CI workflow).
# Debian's -dev packages of pugixml and SimpleIni hold a Linux library, so pugixml
# is built from its sources here; of SimpleIni the narrow UTF-8 class without its
# converters is used, whose code is all in its header (instantiated by
# simpleini.cpp), and GoogleTest is built from its sources (Debian's googletest
# package ships them).
#
#   MQ_THIRD_PARTY_DIR  a folder with pugixml/src/ (pugixml.cpp, pugixml.hpp) and
#                       simpleini/SimpleIni.h; `make windows-check` fills it
#   MQ_GOOGLETEST_DIR   GoogleTest's sources (default: Debian's /usr/src/googletest)
set(MQ_GOOGLETEST_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")

if(NOT EXISTS "${MQ_THIRD_PARTY_DIR}/pugixml/src/pugixml.cpp" OR NOT EXISTS "${MQ_THIRD_PARTY_DIR}/simpleini/SimpleIni.h")
  message(FATAL_ERROR "MQ_THIRD_PARTY_DIR (${MQ_THIRD_PARTY_DIR}) lacks pugixml/src/pugixml.cpp or "
                      "simpleini/SimpleIni.h; `make windows-check` fetches them")
endif()
add_library(pugixml STATIC ${MQ_THIRD_PARTY_DIR}/pugixml/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${MQ_THIRD_PARTY_DIR}/pugixml/src)
add_library(pugixml::pugixml ALIAS pugixml)
set(SIMPLEINI_INCLUDE_DIR ${MQ_THIRD_PARTY_DIR}/simpleini)
add_library(simpleini STATIC ${CMAKE_CURRENT_LIST_DIR}/simpleini.cpp)
target_include_directories(simpleini SYSTEM PRIVATE ${SIMPLEINI_INCLUDE_DIR})
set(SIMPLEINI_LIBRARY simpleini)

# Only GoogleTest itself, not GoogleMock; it names its targets as find_package(GTest) does.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${MQ_GOOGLETEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# MinGW's C++ runtime linked in, so the programs run without its DLLs beside them.
if(MINGW)
  add_link_options(-static)
endif()
