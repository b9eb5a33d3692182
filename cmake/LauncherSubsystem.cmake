# launcher_subsystem(TARGET SOURCES ... [DEPENDS ...] [LIBS ...])
# One static library per folder. Its headers are reached as "<folder>/name.h", and only by
# targets that link it: the include directory each library publishes holds nothing but a link
# to its own folder, so an include against the layers (the core reaching up into a backend,
# the interfaces reaching into the core) does not compile. DEPENDS are the libraries whose
# headers this one's headers use; LIBS are used by its sources alone.
function(launcher_subsystem target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(include_dir ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${folder} SYMBOLIC)
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${include_dir})
  target_link_libraries(${target} PUBLIC launcher_options ${ARG_DEPENDS} PRIVATE ${ARG_LIBS})
endfunction()
