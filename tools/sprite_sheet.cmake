# The art tool: draws the sprite library into a contact sheet or a mock room (see the tool's
# banner). Not part of the game; built with the rest so it never falls behind the loader.
add_executable(sprite_sheet ${CMAKE_SOURCE_DIR}/tools/sprite_sheet.cpp)
target_link_libraries(sprite_sheet PRIVATE vesper_engine)
