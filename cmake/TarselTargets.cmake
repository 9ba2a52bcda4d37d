# Shared settings of every Tarsel target: warnings and the precompiled Qt headers.

set(TARSEL_PCH_HEADERS
    <QString>
    <QStringList>
    <QList>
    <QColor>
    <QImage>
    <QFile>
    <QDir>
    <memory>
    <vector>
    <cmath>
    <cstdint>
)

function(tarsel_setup_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
    target_precompile_headers(${target} PRIVATE ${TARSEL_PCH_HEADERS})
endfunction()

# Collects the sources of the given folders below src/ (headers included, for moc).
function(tarsel_collect_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp
            ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
