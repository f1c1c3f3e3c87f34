set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

include_directories(${PROJECT_SOURCE_DIR})
add_compile_definitions(QT_NO_KEYWORDS)
add_compile_options(-O1 -g1 -fno-semantic-interposition
    -Wall -Wextra -Werror -Woverloaded-virtual -Wno-missing-field-initializers)
add_link_options(-fuse-ld=mold -Wl,--no-undefined -Wl,--as-needed)

if(OFFICE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
        -Wno-maybe-uninitialized)
    add_link_options(-fsanitize=address,undefined)
endif()

# A shared library made of one folder: every .cpp is compiled, and every .toml and .sql becomes a
# resource under the same path (":/plan/orders/orders.toml"). Further arguments name what it links.
function(office_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${name}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} SHARED ${sources})
    set_target_properties(${name} PROPERTIES OUTPUT_NAME office-${name})
    target_link_libraries(${name} ${ARGN})
    target_precompile_headers(${name} PRIVATE <cmake/precompiled.h>)
    office_resources(${name} ${name})
endfunction()

function(office_resources target folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/${folder}/*.toml ${PROJECT_SOURCE_DIR}/${folder}/*.sql)
    if(files)
        qt_add_resources(${target} ${folder}_files PREFIX / BASE ${PROJECT_SOURCE_DIR} FILES ${files})
    endif()
endfunction()
