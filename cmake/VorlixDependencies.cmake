# Third-party libraries behind one name each, whichever build finds them: Debian's packages natively,
# the cross-built copies (scripts/setup) for Windows.
find_package(Threads REQUIRED)

# zlib: the upload's CRC-32, and libcurl's own. Windows has no zlib1.dll, so the Windows programs take
# the static library. This comes before libcurl's package, whose configuration looks zlib up first.
if(WIN32)
  set(ZLIB_USE_STATIC_LIBS ON)
  # A build folder configured before this took the import library; look again.
  foreach(v ZLIB_LIBRARY ZLIB_LIBRARY_RELEASE ZLIB_LIBRARY_DEBUG)
    if("${${v}}" MATCHES "\\.dll\\.a$")
      unset(${v} CACHE)
    endif()
  endforeach()
endif()
find_package(ZLIB REQUIRED)
if(WIN32)
  if(NOT ZLIB_LIBRARIES MATCHES "\\.a(;|$)" OR ZLIB_LIBRARIES MATCHES "\\.dll\\.a(;|$)")
    message(FATAL_ERROR "zlib would be linked through its DLL (${ZLIB_LIBRARIES}); Windows has no zlib1.dll")
  endif()
endif()

if(WIN32)
  find_package(jsoncpp CONFIG REQUIRED)
  add_library(vorlix_jsoncpp INTERFACE)
  target_link_libraries(vorlix_jsoncpp INTERFACE jsoncpp_static)
  find_package(CURL CONFIG REQUIRED)
  find_package(GTest CONFIG REQUIRED)
else()
  find_package(jsoncpp CONFIG REQUIRED)
  add_library(vorlix_jsoncpp INTERFACE)
  target_link_libraries(vorlix_jsoncpp INTERFACE jsoncpp_lib)
  find_package(CURL REQUIRED)
  find_package(GTest REQUIRED)
endif()
add_library(vorlix::jsoncpp ALIAS vorlix_jsoncpp)

add_library(vorlix_gtest_main INTERFACE)
target_link_libraries(vorlix_gtest_main INTERFACE GTest::gtest_main GTest::gmock Threads::Threads)
add_library(vorlix::gtest_main ALIAS vorlix_gtest_main)

if(WIN32)
  # Static runtime: the install tree carries no MinGW DLLs.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# libsodium: the Ed25519 check of a downloaded installer. Static everywhere on Windows (SODIUM_STATIC keeps
# its headers from asking for a DLL's imports).
add_library(vorlix_sodium INTERFACE)
if(WIN32)
  find_path(VORLIX_SODIUM_INCLUDE sodium.h REQUIRED)
  find_library(VORLIX_SODIUM_LIBRARY NAMES libsodium.a sodium REQUIRED)
  target_include_directories(vorlix_sodium INTERFACE ${VORLIX_SODIUM_INCLUDE})
  target_link_libraries(vorlix_sodium INTERFACE ${VORLIX_SODIUM_LIBRARY})
  target_compile_definitions(vorlix_sodium INTERFACE SODIUM_STATIC)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VORLIX_SODIUM REQUIRED IMPORTED_TARGET libsodium)
  target_link_libraries(vorlix_sodium INTERFACE PkgConfig::VORLIX_SODIUM)
endif()
add_library(vorlix::sodium ALIAS vorlix_sodium)
