# vorlex_embed_text(TARGET target FILE path FUNCTION name)
# Compiles a text resource into the target as
#   std::string_view name();
# regenerated whenever the file changes.
function(vorlex_embed_text)
    cmake_parse_arguments(ARG "" "TARGET;FILE;FUNCTION" "" ${ARGN})
    get_filename_component(input ${ARG_FILE} ABSOLUTE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded_${ARG_FUNCTION}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${ARG_FUNCTION}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTextScript.cmake
        DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedTextScript.cmake
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE ${output})
endfunction()
