# The web build's libraries, compiled for WebAssembly from the Debian source packages of the
# versions the desktop build links (scripts/web unpacks them into ONESCREEN_WEB_SOURCES), and the
# header-only ones copied from their Debian packages into ONESCREEN_WEB_INCLUDE. Each becomes
# the imported target or variable the desktop build gets from find_package, so engine/ keeps one
# set of CMake files.
set(ONESCREEN_WEB_SOURCES "" CACHE PATH "folder with the unpacked bullet, box2d and recastnavigation sources")
set(ONESCREEN_WEB_INCLUDE "" CACHE PATH "folder with the nlohmann/ and stb/ headers")
if(NOT IS_DIRECTORY "${ONESCREEN_WEB_SOURCES}" OR NOT IS_DIRECTORY "${ONESCREEN_WEB_INCLUDE}")
  message(FATAL_ERROR "the web build needs -DONESCREEN_WEB_SOURCES and -DONESCREEN_WEB_INCLUDE (scripts/web sets them)")
endif()

function(onescreen_web_source_dir r_var pattern)
  file(GLOB dirs LIST_DIRECTORIES true "${ONESCREEN_WEB_SOURCES}/${pattern}")
  list(FILTER dirs EXCLUDE REGEX "\\.(tar|dsc|gz|xz)")
  list(LENGTH dirs n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one ${pattern} source folder in ${ONESCREEN_WEB_SOURCES}, found: ${dirs}")
  endif()
  set(${r_var} ${dirs} PARENT_SCOPE)
endfunction()

# Third-party code is compiled as it comes, without our warnings.
function(onescreen_web_quiet target)
  target_compile_options(${target} PRIVATE -w -O2)
endfunction()

onescreen_web_source_dir(bullet_dir "bullet-*")
add_library(web_bullet STATIC ${bullet_dir}/src/btLinearMathAll.cpp
  ${bullet_dir}/src/btBulletCollisionAll.cpp ${bullet_dir}/src/btBulletDynamicsAll.cpp)
target_include_directories(web_bullet SYSTEM PUBLIC ${bullet_dir}/src)
onescreen_web_quiet(web_bullet)
set(BULLET_LIBRARIES web_bullet CACHE INTERNAL "")
set(BULLET_INCLUDE_DIRS ${bullet_dir}/src CACHE INTERNAL "")
set(Bullet_FOUND TRUE CACHE INTERNAL "")

onescreen_web_source_dir(box2d_dir "box2d-*")
file(GLOB_RECURSE box2d_sources ${box2d_dir}/src/*.cpp)
add_library(web_box2d STATIC ${box2d_sources})
target_include_directories(web_box2d SYSTEM PUBLIC ${box2d_dir}/include PRIVATE ${box2d_dir}/src)
onescreen_web_quiet(web_box2d)
add_library(box2d::box2d ALIAS web_box2d)

onescreen_web_source_dir(recast_dir "recastnavigation-*")
# The engine includes <recastnavigation/X.h>, as Debian installs them.
set(recast_headers ${CMAKE_BINARY_DIR}/web_include/recastnavigation)
file(MAKE_DIRECTORY ${recast_headers})
foreach(lib Recast Detour DetourCrowd)
  file(GLOB headers ${recast_dir}/${lib}/Include/*.h)
  file(COPY ${headers} DESTINATION ${recast_headers})
  file(GLOB sources ${recast_dir}/${lib}/Source/*.cpp)
  add_library(web_${lib} STATIC ${sources})
  target_include_directories(web_${lib} SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/web_include
    PRIVATE ${recast_headers})
  onescreen_web_quiet(web_${lib})
  add_library(RecastNavigation::${lib} ALIAS web_${lib})
endforeach()
set(RECAST_INCLUDE_DIR ${recast_headers} CACHE INTERNAL "")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ONESCREEN_WEB_INCLUDE})
# Debian's libstb carries the implementations; here they are compiled once from the headers.
file(WRITE ${CMAKE_BINARY_DIR}/web_stb.cpp "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(web_stb STATIC ${CMAKE_BINARY_DIR}/web_stb.cpp)
target_include_directories(web_stb SYSTEM PUBLIC ${ONESCREEN_WEB_INCLUDE}/stb)
onescreen_web_quiet(web_stb)
add_library(PkgConfig::STB ALIAS web_stb)
