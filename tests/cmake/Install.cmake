# The install into a prefix of the build's own, which the install tests then examine, and a packager's
# configuration without the test libraries.
set(INSTALL_TEST_PREFIX ${CMAKE_BINARY_DIR}/install-test)
add_test(NAME Install.IntoATemporaryPrefix
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${INSTALL_TEST_PREFIX}
    -P ${CMAKE_SOURCE_DIR}/tests/install/InstallInto.cmake)
set_tests_properties(Install.IntoATemporaryPrefix PROPERTIES FIXTURES_SETUP installed)

add_test(NAME Install.PackagerConfiguresWithoutTestLibraries
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}/packager-configure
    -P ${CMAKE_SOURCE_DIR}/tests/install/PackagerConfigure.cmake)

add_executable(test_install tests/install/InstallTest.cpp tests/TestMain.cpp)
target_include_directories(test_install PRIVATE tests)
target_link_libraries(test_install PRIVATE zephyrant_lib GTest::gtest)
target_compile_definitions(test_install PRIVATE ZEPHYRANT_INSTALLED="${INSTALL_TEST_PREFIX}"
  ZEPHYRANT_APP_ID="${ZEPHYRANT_APP_ID}"
  ZEPHYRANT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEPHYRANT_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(test_install zephyrant zephyrant-ride)
if(ZEPHYRANT_SANITIZE)
  target_compile_definitions(test_install PRIVATE ZEPHYRANT_SANITIZED)
endif()
gtest_discover_tests(test_install
  PROPERTIES FIXTURES_REQUIRED installed ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_MODE PRE_TEST)

# The Debian package of the release build, made as `make package` makes it but into a folder of the test's
# own, lintian's verdict on it, and the store's check of the listing in the package's tree. A package is made of the release build only: the sanitized builds'
# programs need their sanitizers' libraries.
if(NOT ZEPHYRANT_SANITIZE)
  set(PACKAGE_TEST_DIR ${CMAKE_BINARY_DIR}/package-test)
  add_test(NAME Package.MadeByCPack
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${PACKAGE_TEST_DIR}
      -P ${CMAKE_SOURCE_DIR}/tests/install/PackageInto.cmake)
  set_tests_properties(Package.MadeByCPack PROPERTIES FIXTURES_SETUP packaged)
  # The one warning left is Debian's own archive's: a first upload there closes its "intent to package"
  # bug, and this package is not uploaded there.
  add_test(NAME Package.LintianFindsNothingToMend
    COMMAND lintian --pedantic --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs
      ${PACKAGE_TEST_DIR}/zephyrant_${PROJECT_VERSION}-1_amd64.deb)
  set_tests_properties(Package.LintianFindsNothingToMend PROPERTIES FIXTURES_REQUIRED packaged)
  add_test(NAME Package.StoreListingFindsItsDesktopEntry
    COMMAND ${CMAKE_COMMAND} -DPACKAGE=${PACKAGE_TEST_DIR}/zephyrant_${PROJECT_VERSION}-1_amd64.deb
      -DOUT=${PACKAGE_TEST_DIR}/tree -P ${CMAKE_SOURCE_DIR}/tests/install/PackageTree.cmake)
  set_tests_properties(Package.StoreListingFindsItsDesktopEntry PROPERTIES FIXTURES_REQUIRED packaged)
endif()
