# orvat_add_vst3_bundle(<target> NAME <name> SOURCES <files...> [LIBS <targets...>] [NO_INSTALL])
#
# Builds a plug-in module as a VST3 bundle folder in the target's binary dir:
#   <name>.vst3/Contents/x86_64-linux/<name>.so    (Linux; aarch64-linux on ARM)
#   <name>.vst3/Contents/x86_64-win/<name>.vst3    (Windows: a DLL)
# The sources must define iplug::GetPluginClassInfo(). The module exports only
# its entry points (hidden visibility, a version script on Linux, dllexport on
# Windows) and links with -z defs so that a missing symbol fails the build
# instead of the host's load. The target's BUNDLE_DIR property holds the bundle
# folder. `cmake --install` copies the bundle into ~/.vst3 (or
# ORVAT_VST3_INSTALL_DIR) and gives its files fresh modification times so that
# hosts' scan caches notice the new build; NO_INSTALL leaves a bundle out of
# the install (test plug-ins).
set(ORVAT_VST3_INSTALL_DIR "" CACHE PATH "Folder that cmake --install puts VST3 bundles in (empty: ~/.vst3)")

function(orvat_add_vst3_bundle target)
  cmake_parse_arguments(ARG "NO_INSTALL" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_NAME)
    message(FATAL_ERROR "orvat_add_vst3_bundle(${target}) needs NAME")
  endif()

  if(WIN32)
    set(arch_dir x86_64-win)
    set(suffix .vst3)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
    set(arch_dir aarch64-linux)
    set(suffix .so)
  else()
    set(arch_dir x86_64-linux)
    set(suffix .so)
  endif()
  set(bundle_dir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.vst3)
  set(binary_dir ${bundle_dir}/Contents/${arch_dir})

  add_library(${target} MODULE ${ARG_SOURCES})
  orvat_target_defaults(${target})
  target_link_libraries(${target} PRIVATE orvat_vst3_module_entry orvat_platform_vst3 ${ARG_LIBS})
  # The editor window, where the window layer builds, registers itself as the
  # module's view factory; elsewhere the module offers no view.
  if(TARGET orvat_window_view_registration)
    target_link_libraries(${target} PRIVATE orvat_window_view_registration)
  endif()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    SUFFIX ${suffix}
    LIBRARY_OUTPUT_DIRECTORY ${binary_dir}
    RUNTIME_OUTPUT_DIRECTORY ${binary_dir}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUNDLE_DIR ${bundle_dir})
  if(WIN32)
    # One self-contained DLL: no runtime DLLs of the compiler beside it.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    get_property(map GLOBAL PROPERTY ORVAT_VST3_VERSION_SCRIPT)
    # nodelete: the drawing libraries under the editor (GLib's type system
    # among them) cannot be unloaded safely; a host that closes and reopens
    # the module would meet their stale registrations. The module stays
    # mapped once loaded, so they stay too.
    target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,-z,defs -Wl,-z,nodelete)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()

  if(ARG_NO_INSTALL)
    return()
  endif()
  install(CODE "
    set(dest \"${ORVAT_VST3_INSTALL_DIR}\")
    if(dest STREQUAL \"\")
      if(DEFINED ENV{HOME} AND NOT \"\$ENV{HOME}\" STREQUAL \"\")
        set(dest \"\$ENV{HOME}/.vst3\")
      else()
        message(FATAL_ERROR \"No HOME: set ORVAT_VST3_INSTALL_DIR\")
      endif()
    endif()
    set(dest \"\$ENV{DESTDIR}\${dest}\")
    file(REMOVE_RECURSE \"\${dest}/${ARG_NAME}.vst3\")
    file(COPY \"${bundle_dir}\" DESTINATION \"\${dest}\")
    file(GLOB_RECURSE installed LIST_DIRECTORIES true \"\${dest}/${ARG_NAME}.vst3/*\")
    foreach(path \"\${dest}/${ARG_NAME}.vst3\" \${installed})
      file(TOUCH_NOCREATE \"\${path}\")
    endforeach()
    message(STATUS \"Installed: \${dest}/${ARG_NAME}.vst3\")
  ")
endfunction()
