# skole_library(<name> DEPS <targets...>)
# One static library per top-level folder; sources are every .cpp/.h under that folder.
function(skole_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    # moc's stamp does not notice a file added to the target: configuring again (which a new
    # file causes) drops the stamp so that moc looks at every file once more.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${SKOLE_QT_LIBS} ${ARG_DEPS})
    skole_use_pch(${name})
endfunction()
