# Which key a downloaded installer must be signed with. "development" (the default) makes this checkout's
# development key pair (out/dev-keys/update-signing.pem, never committed) and builds its public half into
# the program, so the development service's signed offers install; "production" builds the publisher's
# key of src/net/update/PublisherKey.cpp. See README, "Certificates and the installer".
set(VORLIX_UPDATE_KEY "development" CACHE STRING "development or production")
set_property(CACHE VORLIX_UPDATE_KEY PROPERTY STRINGS development production)

set(VORLIX_DEVELOPMENT_UPDATE_KEY_HEX "")
if(VORLIX_UPDATE_KEY STREQUAL "development")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(_updatesign ${PROJECT_SOURCE_DIR}/tools/updatesign/updatesign.py)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${_updatesign} dev-key OUTPUT_VARIABLE _key
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
  if(_rc EQUAL 0)
    execute_process(COMMAND ${Python3_EXECUTABLE} ${_updatesign} public ${_key}
                    OUTPUT_VARIABLE VORLIX_DEVELOPMENT_UPDATE_KEY_HEX OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
  endif()
  if(NOT _rc EQUAL 0 OR NOT VORLIX_DEVELOPMENT_UPDATE_KEY_HEX MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "cannot make the development update key (tools/updatesign/updatesign.py, needs openssl)")
  endif()
  set(VORLIX_DEVELOPMENT_UPDATE_KEY_PATH ${_key})
  # A key made again (out/ wiped) must reach the program: configure again when it changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_key})
elseif(NOT VORLIX_UPDATE_KEY STREQUAL "production")
  message(FATAL_ERROR "VORLIX_UPDATE_KEY is development or production, not ${VORLIX_UPDATE_KEY}")
endif()
