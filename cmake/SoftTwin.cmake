# suchi_soft_twin: the program's arithmetic sources (those of suchi_textconv and suchi_numeric)
# built a second time with the software extended type forced and the namespace suchi renamed
# suchi_soft, so that one binary can hold both variants and compare or time them side by side.
function(suchi_soft_twin)
  if(TARGET suchi_soft_twin)
    return()
  endif()
  set(sources)
  foreach(lib suchi_textconv suchi_numeric)
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(lib_sources ${lib} SOURCES)
    foreach(source IN LISTS lib_sources)
      if(source MATCHES "\\.cpp$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
        list(APPEND sources ${source})
        # A source's own options (the inversion's loop alignment) hold for its twin too, or
        # the two variants would differ in more than their type.
        get_source_file_property(options ${source} DIRECTORY ${dir} COMPILE_OPTIONS)
        if(options)
          set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${options}")
        endif()
      endif()
    endforeach()
  endforeach()
  add_library(suchi_soft_twin STATIC ${sources})
  suchi_soft_twin_options(suchi_soft_twin)
endfunction()

# Compiles the sources of `target` as part of the twin (software type, namespace suchi_soft).
function(suchi_soft_twin_options target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_compile_definitions(${target} PRIVATE SUCHI_SOFT_EXTENDED suchi=suchi_soft)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The executable `name` from MAIN, linked with TWIN built twice: once against the program's
# libraries (namespace suchi) and once against the twin (namespace suchi_soft); LIBS are linked
# as well.
function(suchi_soft_twin_executable name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MAIN;TWIN;LIBS")
  suchi_soft_twin()
  add_library(${name}_soft STATIC ${arg_TWIN})
  suchi_soft_twin_options(${name}_soft)
  target_link_libraries(${name}_soft PUBLIC suchi_soft_twin)
  add_library(${name}_native STATIC ${arg_TWIN})
  target_include_directories(${name}_native PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_native PUBLIC suchi_numeric suchi_textconv)
  add_executable(${name} ${arg_MAIN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${name}_native ${name}_soft ${arg_LIBS})
  set_target_properties(${name}_native ${name} PROPERTIES AUTOMOC OFF)
endfunction()
