# Runs PROGRAMA --version and --help with no display at all; each must print its text and exit 0.
string(REPLACE "." "\\." version "${VERSION}")
foreach(caso "--version|^${NOMBRE} ${version}\n$" "--help|^Usage: ${NOMBRE} .*--version" "-h|^Usage: ${NOMBRE} ")
  string(FIND "${caso}" "|" corte)
  string(SUBSTRING "${caso}" 0 ${corte} opcion)
  math(EXPR corte "${corte} + 1")
  string(SUBSTRING "${caso}" ${corte} -1 esperado)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAMA} ${opcion}
    RESULT_VARIABLE estado OUTPUT_VARIABLE salida ERROR_VARIABLE errores TIMEOUT 30)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "${NOMBRE} ${opcion}: exit ${estado}\n${errores}")
  endif()
  if(NOT salida MATCHES "${esperado}")
    message(FATAL_ERROR "${NOMBRE} ${opcion}: unexpected output\n${salida}")
  endif()
  if(NOT errores STREQUAL "")
    message(FATAL_ERROR "${NOMBRE} ${opcion}: wrote to standard error\n${errores}")
  endif()
endforeach()
