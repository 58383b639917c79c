# The release that a changelog in Debian's format names in its latest entry, the first: its
# version, from the heading "scambio (1.0) unstable; urgency=medium", and its time, from its
# first trailer line, as dpkg-parsechangelog reads them.

# Sets `out` to what is wrong with `version` for project(), which takes one to four numbers
# joined by dots; to "" where nothing is.
function(version_fault version out)
    if(version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        set(${out} "" PARENT_SCOPE)
    else()
        string(CONCAT fault "${version} is not one to four numbers joined by dots, as CMake's "
                            "project() takes a version")
        set(${out} ${fault} PARENT_SCOPE)
    endif()
endfunction()

# Sets `out` to the version of the latest entry, as project() takes it.
function(changelog_version changelog out)
    file(STRINGS ${changelog} heading REGEX "^[a-z0-9][-+.a-z0-9]* \\(" LIMIT_COUNT 1)
    if(NOT heading MATCHES "^[a-z0-9][-+.a-z0-9]* \\(([^)]*)\\)")
        message(FATAL_ERROR "${changelog} has no entry with a version.")
    endif()
    set(version ${CMAKE_MATCH_1})
    version_fault(${version} fault)
    if(fault)
        message(FATAL_ERROR "${changelog}: the latest version: ${fault}.")
    endif()
    set(${out} ${version} PARENT_SCOPE)
endfunction()

# The time of the latest entry, the one its first trailer line gives,
# " -- Name <address>  Sun, 20 Dec 2026 00:00:00 +0000". Sets `out` to that time in seconds
# since 1970-01-01 00:00:00 UTC, as SOURCE_DATE_EPOCH holds it.
function(changelog_epoch changelog out)
    string(CONCAT date_pattern "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) "
        "([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])$")
    file(STRINGS ${changelog} trailer REGEX "^ -- .*${date_pattern}" LIMIT_COUNT 1)
    if(NOT trailer MATCHES "${date_pattern}")
        message(FATAL_ERROR "${changelog} has no entry with a date.")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(month_name ${CMAKE_MATCH_2})
    set(year ${CMAKE_MATCH_3})
    math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
    math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${month_name} month)
    if(month LESS 0)
        message(FATAL_ERROR "${changelog}: no month ${month_name}.")
    endif()
    math(EXPR month "${month} + 1")

    # Days since 1970-01-01, counted in years that begin on 1 March, so that a leap day is the
    # last of its year, and in eras of 400 years of 146097 days.
    if(month LESS_EQUAL 2)
        math(EXPR year "${year} - 1")
        math(EXPR month "${month} + 9")
    else()
        math(EXPR month "${month} - 3")
    endif()
    math(EXPR era "${year} / 400")
    math(EXPR year_of_era "${year} - ${era} * 400")
    math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
    math(EXPR day_of_era
        "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
    math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
    math(EXPR epoch "${days} * 86400 + ${seconds} - ${offset}")
    set(${out} ${epoch} PARENT_SCOPE)
endfunction()
