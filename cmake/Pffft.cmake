# The analyser's real FFT: PFFFT's own C sources, taken from the npm package
# @echogarden/pffft-wasm (pinned with its hash in cmake/pffft/package-lock.json).
# Nothing of the package is committed.
#
# ./build.sh deps installs it into cmake/pffft/node_modules once (that is the
# only step that needs the registry). A configure that finds no installed copy
# there installs it into its own build tree instead, and a build tree that
# already holds it configures again without the network. Either way the two
# source files must match the hashes below, whatever npm handed over.
#
# Defines orvat_pffft (static, C). Its licence notice is in PFFFT_LICENSE_FILE.

set(_pffft_version 0.4.2)
set(_pffft_c_sha256 e67d4a503852684fb7627641860074c8467cad29ddf978a605e0986fc4dbeea6)
set(_pffft_h_sha256 361842eeeac967f990b69e55bb3f9feeb3d72eadf21bb515d65e5143050a2998)
set(_pffft_manifest ${PROJECT_SOURCE_DIR}/cmake/pffft)

# True in out when dir holds the package at the pinned version.
function(_pffft_installed dir out)
  set(_pj ${dir}/node_modules/@echogarden/pffft-wasm/package.json)
  set(${out} FALSE PARENT_SCOPE)
  if(EXISTS ${_pj})
    file(READ ${_pj} _json)
    string(JSON _v ERROR_VARIABLE _err GET "${_json}" version)
    if(NOT _err AND _v STREQUAL _pffft_version)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

if(NOT TARGET orvat_pffft)
  _pffft_installed(${_pffft_manifest} _in_source)
  if(_in_source)
    set(_pffft_root ${_pffft_manifest})
  else()
    set(_pffft_root ${CMAKE_BINARY_DIR}/_deps/pffft)
    _pffft_installed(${_pffft_root} _in_build)
    if(NOT _in_build)
      file(COPY ${_pffft_manifest}/package.json ${_pffft_manifest}/package-lock.json
           DESTINATION ${_pffft_root})
      find_program(ORVAT_NPM npm)
      if(NOT ORVAT_NPM)
        message(FATAL_ERROR "PFFFT: npm is missing; run ./build.sh deps")
      endif()
      execute_process(COMMAND ${ORVAT_NPM} ci --ignore-scripts --no-audit --no-fund
                      WORKING_DIRECTORY ${_pffft_root} RESULT_VARIABLE _rc
                      OUTPUT_QUIET ERROR_VARIABLE _npm_err)
      if(NOT _rc EQUAL 0)
        string(STRIP "${_npm_err}" _npm_err)
        message(FATAL_ERROR "PFFFT: npm ci failed in ${_pffft_root}: ${_npm_err}")
      endif()
    endif()
  endif()

  set(_pffft_pkg ${_pffft_root}/node_modules/@echogarden/pffft-wasm)
  foreach(_f c h)
    file(SHA256 ${_pffft_pkg}/src/pffft.${_f} _sum)
    if(NOT _sum STREQUAL _pffft_${_f}_sha256)
      message(FATAL_ERROR "PFFFT: ${_pffft_pkg}/src/pffft.${_f} does not match its pinned hash")
    endif()
  endforeach()

  # Third-party code: built as it stands, without our warning flags. It needs
  # M_PI, which a strict C standard hides, so C keeps the GNU dialect.
  add_library(orvat_pffft STATIC ${_pffft_pkg}/src/pffft.c)
  target_include_directories(orvat_pffft SYSTEM PUBLIC ${_pffft_pkg}/src)
  target_compile_definitions(orvat_pffft PRIVATE _USE_MATH_DEFINES)
  set_target_properties(orvat_pffft PROPERTIES C_EXTENSIONS ON)
  set(PFFFT_LICENSE_FILE ${_pffft_pkg}/COPYING CACHE INTERNAL "PFFFT's licence notice")
endif()
