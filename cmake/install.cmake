# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` lays out under the prefix, so that Mailquill installs
# like any desktop program:
#
#   bin/mailquill, bin/mailquill-cli
#   share/mailquill/                      the resources, the form mailer (receiver/) and the
#                                         page libraries (libraries/)
#   share/applications/ID.desktop         the menu entry, opening .qvf files
#   share/mime/packages/ID.xml            the project file type
#   share/icons/hicolor/*/apps/ID.*       the program icon, SVG and PNG 16 to 256
#   share/metainfo/ID.metainfo.xml        AppStream metadata for software centres
#   share/man/man1/                       both programs' manual pages
#   share/doc/mailquill/copyright         the licences
#
# ID is one reverse-DNS name used for all of them. The installed program finds
# share/mailquill/ from bin/ (see AppFolders::ApplicationFolderForExecutable),
# so these two destinations must stay as they are.
set(MQ_APP_ID io.github.mailquill.Mailquill)
set(MQ_PACKAGE_CONTACT_EMAIL "maintainers@mailquill.invalid" CACHE STRING
    "Mail address of the package's maintainer (Debian package, copyright file)")

set(MQ_PACKAGING_SRC ${PROJECT_SOURCE_DIR}/packaging)
set(MQ_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS mailquill mailquill-cli RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION share/mailquill)
if(TARGET mailquill_receiver)
  # The form mailer as the build lays it out, PHPMailer included; .gitignore
  # belongs to the repository, not to what is uploaded.
  install(DIRECTORY ${MQ_RECEIVER_OUT}/ DESTINATION share/mailquill/receiver
          PATTERN .gitignore EXCLUDE)
endif()

# The libraries a Bootstrap page keeps beside it, as the build copied them from
# Debian's packages, with their licences.
if(MQ_LIBRARY_OUTPUTS)
  install(DIRECTORY ${MQ_LIBRARIES_OUT}/ DESTINATION share/mailquill/libraries)
endif()

install(FILES ${MQ_PACKAGING_SRC}/${MQ_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${MQ_PACKAGING_SRC}/${MQ_APP_ID}.xml DESTINATION share/mime/packages)
install(FILES ${MQ_PACKAGING_SRC}/${MQ_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# ---------------------------------------------------------------- icons
# The program icon is drawn once as SVG; the PNG sizes are rendered from it so
# that they never drift apart.
find_program(MQ_RSVG_CONVERT rsvg-convert)
if(NOT MQ_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found (Debian: librsvg2-bin); it renders the program icons")
endif()
set(MQ_ICON_SVG ${PROJECT_SOURCE_DIR}/resources/icons/mailquill.svg)
install(FILES ${MQ_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME ${MQ_APP_ID}.svg)
set(MQ_DESKTOP_OUTPUTS)
foreach(size 16 24 32 48 64 128 256)
  set(dir ${MQ_PACKAGING_OUT}/icons/${size}x${size}/apps)
  set(png ${dir}/${MQ_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${MQ_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${MQ_ICON_SVG}
    DEPENDS ${MQ_ICON_SVG}
    VERBATIM)
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  list(APPEND MQ_DESKTOP_OUTPUTS ${png})
endforeach()

# ---------------------------------------------------------------- manual pages
# Compressed without a name or time stamp in the header, so the bytes depend
# on the text alone.
foreach(page mailquill mailquill-cli)
  configure_file(${MQ_PACKAGING_SRC}/man/${page}.1.in ${MQ_PACKAGING_OUT}/man/${page}.1 @ONLY)
  set(gz ${MQ_PACKAGING_OUT}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND gzip -9 -n -c ${MQ_PACKAGING_OUT}/man/${page}.1 > ${gz}
    DEPENDS ${MQ_PACKAGING_OUT}/man/${page}.1)
  install(FILES ${gz} DESTINATION share/man/man1)
  list(APPEND MQ_DESKTOP_OUTPUTS ${gz})
endforeach()

# ---------------------------------------------------------------- licences
configure_file(${MQ_PACKAGING_SRC}/debian/copyright ${MQ_PACKAGING_OUT}/doc/copyright @ONLY)
install(FILES ${MQ_PACKAGING_OUT}/doc/copyright DESTINATION share/doc/mailquill)

# The Debian changelog and lintian's overrides only go into the package
# (component "debian", which cmake/package.cmake adds), not into a plain install.
configure_file(${MQ_PACKAGING_SRC}/debian/changelog ${MQ_PACKAGING_OUT}/doc/changelog.Debian @ONLY)
set(gz ${MQ_PACKAGING_OUT}/doc/changelog.Debian.gz)
add_custom_command(OUTPUT ${gz}
  COMMAND gzip -9 -n -c ${MQ_PACKAGING_OUT}/doc/changelog.Debian > ${gz}
  DEPENDS ${MQ_PACKAGING_OUT}/doc/changelog.Debian)
install(FILES ${gz} DESTINATION share/doc/mailquill COMPONENT debian EXCLUDE_FROM_ALL)
# Why the package is right where lintian's general rules would say otherwise.
install(FILES ${MQ_PACKAGING_SRC}/debian/lintian-overrides DESTINATION share/lintian/overrides
        RENAME mailquill COMPONENT debian EXCLUDE_FROM_ALL)
list(APPEND MQ_DESKTOP_OUTPUTS ${gz})

add_custom_target(mailquill_install_files ALL DEPENDS ${MQ_DESKTOP_OUTPUTS}
  COMMENT "Rendering the icons, compressing the manual pages")
