# zor_anim_link_fallback: definitions of the animation archive base and of the
# skeleton's virtual members for programs whose engine library lacks them.
# Link it after the engine: a static library member is only pulled in for a
# symbol still undefined, so the engine's own definitions always win.
if(NOT TARGET zor_anim_link_fallback)
  add_library(zor_anim_link_fallback STATIC
              ${CMAKE_CURRENT_LIST_DIR}/AnimationSerializeLink.cpp
              ${CMAKE_CURRENT_LIST_DIR}/AnimSkeletonLink.cpp)
  target_include_directories(zor_anim_link_fallback PRIVATE ${PROJECT_SOURCE_DIR}/src)
  zor_test_code(zor_anim_link_fallback)
endif()
