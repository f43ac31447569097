# Checks that each folder of the application includes only its own headers and those of the
# folders it builds on, so that the libraries stay layered and no two folders need each other.
#   cmake -DROOT=<the Ombrel folder> -P CheckLayers.cmake
# Fails with every wrong include listed.
cmake_minimum_required(VERSION 3.25)

# Each folder, lowest first, with the folders it may include besides its own (its subfolders
# belong to it). A folder builds only on folders listed before it, so no cycle can form.
set(layers
  "platform:"
  "store:platform"
  "sync:platform store"
  "platform/linux:platform store sync"
  "model:platform store sync"
  "services:platform store sync model"
  "kit:platform services"
  "scenes:platform model services kit"
  "windows:platform store model services kit scenes"
  "views:platform store sync model services kit scenes"
  "app:platform store sync platform/linux model services kit scenes windows views"
)

if(NOT ROOT)
  message(FATAL_ERROR "Give the folder to check as -DROOT=...")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(folders "")
foreach(layer IN LISTS layers)
  string(REPLACE ":" ";" parts "${layer}")
  list(GET parts 0 folder)
  list(LENGTH parts count)
  set(allowed "")
  if(count GREATER 1)
    list(GET parts 1 allowed)
    string(REPLACE " " ";" allowed "${allowed}")
  endif()
  foreach(below IN LISTS allowed)
    if(NOT below IN_LIST folders)
      message(FATAL_ERROR "${folder} builds on ${below}, which is not listed before it")
    endif()
  endforeach()
  list(APPEND folders "${folder}")
  set("allowed_${folder}" "${allowed}")
endforeach()

# The folder that owns a path relative to ROOT: the longest listed folder it lies in.
function(owner_of relative result)
  set(best "")
  string(LENGTH "" best_length)
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(FIND "${relative}/" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${folder}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${result} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
list(SORT sources)

# Headers by bare name, for includes that name no folder.
foreach(source IN LISTS sources)
  if(source MATCHES "\\.h$")
    get_filename_component(name "${source}" NAME)
    get_filename_component(directory "${source}" DIRECTORY)
    owner_of("${directory}" folder)
    set("header_${name}" "${folder}")
  endif()
endforeach()

set(problems "")
foreach(source IN LISTS sources)
  get_filename_component(directory "${source}" DIRECTORY)
  if(directory STREQUAL "")
    continue() # the program's entry beside the folders
  endif()
  owner_of("${directory}" from)
  if(from STREQUAL "")
    list(APPEND problems "${source} lies in no listed folder")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    set(to "")
    if(EXISTS "${ROOT}/${directory}/${included}")
      file(RELATIVE_PATH resolved "${ROOT}" "${ROOT}/${directory}/${included}")
      get_filename_component(resolved_directory "${resolved}" DIRECTORY)
      owner_of("${resolved_directory}" to)
    elseif(included MATCHES "/")
      get_filename_component(included_directory "${included}" DIRECTORY)
      if(EXISTS "${ROOT}/${included}")
        owner_of("${included_directory}" to)
      endif()
    elseif(DEFINED "header_${included}")
      set(to "${header_${included}}")
    endif()
    if(to STREQUAL "" OR to STREQUAL from OR to IN_LIST "allowed_${from}")
      continue()
    endif()
    string(REPLACE ";" ", " may "${allowed_${from}}")
    if(may STREQUAL "")
      set(may "nothing")
    endif()
    list(APPEND problems "${source} includes ${included} of ${to}/, but ${from}/ builds only on ${may}")
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " listed "${problems}")
  message(FATAL_ERROR "${count} include(s) cross the layers:\n  ${listed}")
endif()
