# Checks the include rules of the source folders (docs/LAYOUT.md):
#   cmake -DSOURCE_DIR=<top> -P tools/check-layout.cmake
# Every quoted include names its header from the top of the tree ("base/Catalogue.h"); only
# what the build makes (ui_*.h, *.moc) goes by its bare name. A folder may include the
# headers of the folders listed for it and no others, and base/ and ports/ include no header
# of Qt's widget or GUI modules.
# In base/, files and folders are made, renamed and removed only through FolderChange, which
# tells the name look-ups first.

cmake_policy(SET CMP0007 NEW)

set(layers stringlib ports base widgets commands views mainwindow startup extensions appearance about app)
set(allowed_stringlib "")
set(allowed_ports "")
set(allowed_base stringlib ports)
set(allowed_widgets stringlib ports base)
foreach(window_folder commands views startup extensions appearance about)
  set(allowed_${window_folder} stringlib ports base widgets)
endforeach()
set(allowed_mainwindow stringlib ports base widgets)
set(allowed_app ${layers})

set(qt_root "")
foreach(candidate /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6)
  if(EXISTS ${candidate}/QtWidgets)
    set(qt_root ${candidate})
    break()
  endif()
endforeach()

set(faults "")
foreach(folder ${layers})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  foreach(source ${sources})
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(line ${lines})
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        # Our headers are named from the top of the tree; only what the build makes
        # (forms compiled beside their class, moc output) goes by its bare name.
        set(included ${CMAKE_MATCH_1})
        if(included MATCHES "^([^/]+)/")
          set(home ${CMAKE_MATCH_1})
          if(NOT EXISTS ${SOURCE_DIR}/${included})
            list(APPEND faults "${shown} includes ${included}, which is not in the tree")
          elseif(NOT home STREQUAL folder)
            list(FIND allowed_${folder} ${home} at)
            if(at LESS 0)
              list(APPEND faults "${shown} includes ${included} of ${home}/")
            endif()
          endif()
        elseif(NOT included MATCHES "^ui_[A-Za-z0-9_]+\\.h$" AND NOT included MATCHES "\\.moc$")
          list(APPEND faults "${shown} includes \"${included}\" without its folder")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>" AND qt_root AND (folder STREQUAL "base" OR folder STREQUAL "ports"))
        set(header ${CMAKE_MATCH_1})
        get_filename_component(name ${header} NAME)
        if(header MATCHES "^Qt(Widgets|Gui)/" OR EXISTS ${qt_root}/QtWidgets/${name} OR EXISTS ${qt_root}/QtGui/${name})
          list(APPEND faults "${shown} includes the widget or GUI header <${header}>")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE base_sources ${SOURCE_DIR}/base/*.h ${SOURCE_DIR}/base/*.cpp)
foreach(source ${base_sources})
  get_filename_component(stem ${source} NAME_WE)
  if(NOT stem STREQUAL "FolderChange")
    file(STRINGS ${source} changes REGEX "(^|[^A-Za-z0-9_])::(rename|renameat|unlink|unlinkat|mkdir|rmdir|link|symlink)[ \t]*\\(|O_CREAT[ \t]*[|,)]|QFile::(rename|remove)|QDir[^;]*\\.(mkdir|mkpath|rmdir|remove)")
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    foreach(line ${changes})
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue() # the rest of a line split at a semicolon
      endif()
      list(APPEND faults "${shown} changes a folder without FolderChange: ${line}")
    endforeach()
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layout rules broken:\n  ${text}")
endif()
message(STATUS "Layout rules hold")
