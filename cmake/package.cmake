# SPDX-License-Identifier: GPL-3.0-or-later
# `make package` (cpack in the build folder): a Debian package of what
# cmake/install.cmake lays out, installed under /usr.
#
# Its dependencies come from the shared libraries the two programs link
# (dpkg-shlibdeps: Qt 6, pugixml, SimpleIni). The form mailer is data that the
# user uploads to a web server, so PHP is no dependency. The menu entry, the
# file type, the icons and the manual pages reach the system's caches through
# the file triggers of desktop-file-utils, shared-mime-info, the icon theme and
# man-db, so the package needs no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mailquill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Mailquill developers")
set(CPACK_PACKAGE_CONTACT "The Mailquill developers <${MQ_PACKAGE_CONTACT_EMAIL}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer for web contact forms")
set(CPACK_PACKAGE_DESCRIPTION [=[
Mailquill designs web contact forms. A form is assembled from typed fields
(single-line text, date with a pop-up calendar, multi-line text, password,
list or dropdown, checkbox, checkbox list, radio buttons, file upload and
text between fields) and form-wide settings (recipients, mail subject and
format, thank-you page, captcha, error pages, encoding, colours and fonts).

Mailquill writes one complete HTML page for each form, in a table-based
Standard design or a responsive Bootstrap 3 design, with input checks in the
page itself. The page posts to Mailquill's own form mailer, plain PHP that
Mailquill writes and configures for the form, ready to upload to a web host.

The interface is in German, English, French and Italian. Projects are .qvf
files; the command-line tool mailquill-cli checks, converts and exports them
without the designer.]=])

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialog texts in the interface language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Everything a plain install has, and the Debian changelog on top.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

# `make package` and `make install` at the top build first; the package test
# runs after the build, so cpack need not walk every target again.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

include(CPack)
