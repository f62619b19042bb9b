# Included at the end of project() in the tree that scripts/check-windows
# configures. The CMake files then take every branch they take for Windows,
# and building that tree compiles each of its sources with -fsyntax-only
# against Debian's Qt headers; nothing is linked.

# No objects come out, and Debian's Qt libraries are no Windows ones: linking
# and archiving do nothing.
foreach(rule CMAKE_CXX_LINK_EXECUTABLE CMAKE_CXX_CREATE_SHARED_LIBRARY
             CMAKE_CXX_CREATE_SHARED_MODULE CMAKE_CXX_ARCHIVE_CREATE
             CMAKE_CXX_ARCHIVE_APPEND CMAKE_CXX_ARCHIVE_FINISH)
  set(${rule} ":")
endforeach()
# moc runs for a target without waiting for the targets it depends on.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# OpenSSL keeps its configuration headers in Debian's multiarch folder
# (cpp-httplib includes them); they are searched last as well.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/multiarch)
file(CREATE_LINK /usr/include/${VX_HOST_MULTIARCH}/openssl ${CMAKE_BINARY_DIR}/multiarch/openssl
     SYMBOLIC)
string(APPEND CMAKE_CXX_FLAGS " -idirafter ${CMAKE_BINARY_DIR}/multiarch")

# Whether a target of the tree links Qt, directly or through its libraries.
function(vx_links_qt target result)
  set(${result} FALSE PARENT_SCOPE)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs interface)
    if(lib MATCHES "^Qt6::")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        vx_links_qt(${lib} found)
        if(found)
          set(${result} TRUE PARENT_SCOPE)
          return()
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# Once the whole tree is configured: Debian's Qt (and the other packages
# found) are made to look like their Windows builds to CMake and to the
# compiler, and the tree's own targets compile syntax only.
function(vx_windows_check)
  set(dirs ${CMAKE_SOURCE_DIR})
  set(imported)
  set(own)
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(sub DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(found DIRECTORY ${dir} PROPERTY IMPORTED_TARGETS)
    list(APPEND imported ${found})
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND own ${found})
  endwhile()

  foreach(t ${imported})
    if(NOT TARGET ${t})
      continue() # imported for one folder only
    endif()
    # A Windows DLL is linked through its import library; the shared object
    # stands in for it, so that the build files name a file that exists.
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      get_target_property(location ${t} IMPORTED_LOCATION)
      if(location)
        set_target_properties(${t} PROPERTIES IMPORTED_IMPLIB ${location})
      endif()
      get_target_property(configs ${t} IMPORTED_CONFIGURATIONS)
      foreach(c ${configs})
        get_target_property(location ${t} IMPORTED_LOCATION_${c})
        set_target_properties(${t} PROPERTIES IMPORTED_IMPLIB_${c} ${location})
      endforeach()
    endif()
    # Debian's system headers must not come before mingw's, and Qt's platform
    # headers are those of its Windows build.
    get_target_property(includes ${t} INTERFACE_INCLUDE_DIRECTORIES)
    if(includes)
      list(REMOVE_ITEM includes /usr/include)
      list(TRANSFORM includes REPLACE "/mkspecs/linux-g\\+\\+$" "/mkspecs/win32-g++")
      set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}")
    endif()
  endforeach()
  # What a Windows Qt defines for every target that uses it (mkspecs/win32-g++).
  set_property(TARGET Qt6::Platform APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
               UNICODE _UNICODE WIN32 WIN64 MINGW_HAS_SECURE_API=1)

  # The common Qt headers, read once into a precompiled header that every
  # source using Qt starts from (it takes about a third off the time). It is
  # made with only the definitions that every such source has, so that it fits
  # them all; the modules' own (QT_WIDGETS_LIB ...) are read by no header in
  # it, and the headers of the other modules are found through Qt's folder.
  add_library(vx_windows_pch OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Empty.cpp)
  target_link_libraries(vx_windows_pch PRIVATE vx_options Qt6::Core)
  set_target_properties(vx_windows_pch PROPERTIES AUTOMOC OFF)
  target_precompile_headers(vx_windows_pch PRIVATE ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/QtHeaders.h)
  foreach(t ${own})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${t} PRIVATE -fsyntax-only)
      vx_links_qt(${t} qt)
      if(qt)
        target_precompile_headers(${t} REUSE_FROM vx_windows_pch)
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL vx_windows_check)
