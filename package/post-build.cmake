# Run by cpack once it has made the package, before it copies it into the build folder.

# Sets the mode of every member of the ar archive `archive` to 0644, as dpkg-deb writes it, in
# place. CPack gives a member the mode its file had, made under the umask of whoever runs cpack.
# The archive is the magic "!<arch>\n", then for each member a header of 60 characters, its
# bytes, and a byte more where their count is odd; in the header, the mode is 8 characters from
# offset 40, the size 10 in decimal from offset 48, and the header ends with "`\n".
function(set_member_modes archive)
    set(mode ${archive}.mode)
    file(WRITE ${mode} "100644  ")
    file(SIZE ${archive} end)
    set(at 8)
    while(at LESS end)
        file(READ ${archive} header OFFSET ${at} LIMIT 60)
        string(SUBSTRING "${header}" 48 10 size)
        string(STRIP "${size}" size)
        if(NOT header MATCHES "`\n$" OR NOT size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${archive}: no ar member header at byte ${at}.")
        endif()
        math(EXPR mode_at "${at} + 40")
        execute_process(COMMAND dd of=${archive} bs=1 seek=${mode_at} conv=notrunc status=none
            INPUT_FILE ${mode} RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "${archive}: dd could not set a member's mode: ${failed}.")
        endif()
        math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
    endwhile()
    file(REMOVE ${mode})
endfunction()

set(made)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    set_member_modes(${deb})
    get_filename_component(name ${deb} NAME)
    list(APPEND made ${CPACK_PACKAGE_DIRECTORY}/${name})
endforeach()

# The folder keeps one package: one made before a new release, under another version's name,
# goes, so that scambio_*.deb names the new one alone. Only now, with the new one made: a cpack
# that fails leaves the last good package where it was.
file(GLOB older ${CPACK_PACKAGE_DIRECTORY}/scambio_*.deb)
list(REMOVE_ITEM older ${made})
if(older)
    file(REMOVE ${older})
endif()
