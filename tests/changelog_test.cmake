# changelog_epoch against times that GNU date gives for the same dates, and changelog_version on
# the latest entry: cmake -P this file.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/changelog.cmake)
set(file ${CMAKE_CURRENT_BINARY_DIR}/changelog-test)
# The date, and the seconds since 1970 that `date -d DATE +%s` prints for it.
set(cases
    "Thu, 01 Jan 1970 00:00:00 +0000=0"
    "Sun, 20 Dec 2026 00:00:00 +0000=1797724800"
    "Tue, 29 Feb 2000 08:09:09 +0100=951808149"
    "Wed, 01 Mar 2000 23:59:59 -0930=951989399"
    "Mon, 31 Dec 2029 12:00:00 +0000=1893412800"
    "Sat, 01 Mar 2100 00:00:00 +0000=4107542400")
set(failed 0)
foreach(case IN LISTS cases)
    string(REPLACE "=" ";" parts "${case}")
    list(GET parts 0 date)
    list(GET parts 1 expected)
    # The latest entry comes first; an older one follows it.
    file(WRITE ${file} "scambio (1.1) unstable; urgency=medium\n\n  * A change.\n\n"
                       " -- A Developer <someone@scambio.invalid>  ${date}\n\n"
                       "scambio (1.0) unstable; urgency=medium\n\n  * The first.\n\n"
                       " -- A Developer <someone@scambio.invalid>  "
                       "Fri, 02 Jan 1970 00:00:00 +0000\n")
    changelog_epoch(${file} epoch)
    if(NOT epoch EQUAL expected)
        message(SEND_ERROR "${date}: ${epoch}, not ${expected}")
        set(failed 1)
    endif()
    changelog_version(${file} version)
    if(NOT version STREQUAL "1.1")
        message(SEND_ERROR "the latest version is 1.1, not ${version}")
        set(failed 1)
    endif()
endforeach()
file(REMOVE ${file})
# Versions as project() takes them, or not: one to four numbers joined by dots.
foreach(version 1 1.1 10.20.30.40)
    version_fault(${version} fault)
    if(fault)
        message(SEND_ERROR "${version} is taken by project(), but: ${fault}")
        set(failed 1)
    endif()
endforeach()
foreach(version 1.1.0.0.0 1.a 1. .1 1..1 1.1-1)
    version_fault(${version} fault)
    if(NOT fault MATCHES "^${version} is not one to four numbers joined by dots")
        message(SEND_ERROR "${version} is not taken by project(), but: \"${fault}\"")
        set(failed 1)
    endif()
endforeach()
if(NOT failed)
    list(LENGTH cases count)
    message("${count} dates as date(1) gives them, the latest entry's version, and which "
            "versions project() takes")
endif()
