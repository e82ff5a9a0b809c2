# Writes a program's man page from its own help with help2man, run as
#   cmake -DHELP2MAN=... -DPROGRAM=... -DNAME=... -DVERSION=... -DOUTPUT=...
#         [-DHELP_ARGS=...] [-DCOMMANDS=a;b] [-DSEE_ALSO=...] -P man_page.cmake
# HELP_ARGS follow --help (a language, say); each of COMMANDS (comma-separated) adds the help of
# `PROGRAM COMMAND --help HELP_ARGS` under COMMANDS. The page is written gzipped to OUTPUT.
foreach(required HELP2MAN PROGRAM NAME VERSION OUTPUT)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "man_page.cmake: ${required} is not set")
    endif()
endforeach()
# No display and a fixed locale: the page is the same on every machine.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{LANGUAGE})
separate_arguments(help_args UNIX_COMMAND "${HELP_ARGS}")
string(REPLACE "," ";" COMMANDS "${COMMANDS}")

get_filename_component(program_name "${PROGRAM}" NAME)
set(include_file "${OUTPUT}.h2m")
set(text "[SEE ALSO]\n${SEE_ALSO}\n")
if(COMMANDS)
    string(APPEND text "[COMMANDS]\n")
    foreach(command IN LISTS COMMANDS)
        execute_process(COMMAND "${PROGRAM}" ${command} --help ${help_args}
            OUTPUT_VARIABLE help ERROR_VARIABLE help_errors RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR help STREQUAL "")
            message(FATAL_ERROR "${program_name} ${command} --help failed (${status}): "
                "${help_errors}")
        endif()
        # Qt's usage line names the program by the path it was started from.
        string(REPLACE "${PROGRAM}" "${program_name}" help "${help}")
        # roff: a backslash is written \e; a line may not start with a control character.
        string(REPLACE "\\" "\\e" help "${help}")
        string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
        string(APPEND text ".SS ${command}\n.nf\n${help}\n.fi\n")
    endforeach()
endif()
file(WRITE "${include_file}" "${text}")

string(REPLACE ";" " " help_option "--help;${help_args}")
get_filename_component(page "${OUTPUT}" NAME_WLE)  # norva-host.1 of norva-host.1.gz
get_filename_component(folder "${OUTPUT}" DIRECTORY)
execute_process(
    COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --locale=C.UTF-8
        "--help-option=${help_option}" "--version-string=${VERSION}" "--name=${NAME}"
        "--include=${include_file}" "--output=${folder}/${page}" "${PROGRAM}"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man ${program_name}: ${errors}")
endif()
# Without a time stamp, so that the same sources give the same file.
execute_process(COMMAND gzip -9nf "${folder}/${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
endif()
