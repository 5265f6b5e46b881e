# Debian package: `cpack -G DEB` in the build folder, after building.
# Included at the end of the top-level CMakeLists.txt, after every install rule.

set(CPACK_PACKAGE_NAME brantek2000)
set(CPACK_PACKAGE_VENDOR "Brantek tim")
set(CPACK_PACKAGE_CONTACT "Brantek tim <tim@brantek.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines of the long description, as the Debian control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Brantek 2000 is a mouse reaction game. You fly for an alliance of three"
    "states through a campaign of 24 missions across Europe. Every mission is"
    "one battle of 60 seconds: a jet plane jumps between 20 places on the"
    "battlefield, and you shoot it down by clicking it. More than 30 hits win"
    "the mission and make the plane faster; 30 hits or fewer lose the whole"
    "campaign."
    ""
    "The game speaks Serbian in Latin letters.")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) finds the Qt libraries; the platform plugins that
# let Qt open a window are a package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")

include(CPack)
