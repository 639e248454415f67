# What is compiled into the program: resources/ as ":/", help/ as ":/help/" and the sounds as ":/sounds/".
file(GLOB_RECURSE pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
file(GLOB help_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/help/*)

set(sound_folder ${PROJECT_BINARY_DIR}/generated/sounds)
set(sounds ${sound_folder}/alert.wav ${sound_folder}/invalid.wav ${sound_folder}/newpipegroup.wav)
add_custom_command(OUTPUT ${sounds} DEPENDS ${PROJECT_SOURCE_DIR}/scripts/sounds.py
                   COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/sounds.py ${sound_folder})

add_library(resources STATIC ${PROJECT_BINARY_DIR}/generated/empty.cpp)
target_link_libraries(resources PRIVATE Qt6::Core)
qt_add_resources(resources pictures PREFIX / BASE ${PROJECT_SOURCE_DIR}/resources FILES ${pictures})
qt_add_resources(resources help PREFIX /help BASE ${PROJECT_SOURCE_DIR}/help FILES ${help_pages})
qt_add_resources(resources sounds PREFIX /sounds BASE ${sound_folder} FILES ${sounds})
