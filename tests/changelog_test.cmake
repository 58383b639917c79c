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
# Versions as project() takes them (yes), or not (no): one to four numbers joined by dots.
foreach(case 1=yes 1.1=yes 10.20.30.40=yes 1.1.0.0.0=no 1.a=no 1.=no .1=no 1..1=no 1.1-1=no)
    string(REPLACE "=" ";" parts "${case}")
    list(GET parts 0 version)
    list(GET parts 1 taken)
    version_fault(${version} fault)
    string(FIND "${fault}" "${version} is not one to four numbers joined by dots" at)
    if(NOT (taken STREQUAL "yes" AND fault STREQUAL "") AND
       NOT (taken STREQUAL "no" AND at EQUAL 0))
        message(SEND_ERROR "${version}, taken: ${taken}, but: \"${fault}\"")
        set(failed 1)
    endif()
endforeach()
if(NOT failed)
    list(LENGTH cases count)
    message("${count} dates as date(1) gives them, the latest entry's version, and which "
            "versions project() takes")
endif()
