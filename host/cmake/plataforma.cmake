# Desktop backends behind plataforma/plataforma.hpp (GTK + WebKitGTK here).
file(GLOB KORA_PLATAFORMA_FONTES CONFIGURE_DEPENDS plataforma/*.cpp plataforma/gtk/*.cpp)
add_library(kora_plataforma STATIC ${KORA_PLATAFORMA_FONTES})
target_include_directories(kora_plataforma PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kora_plataforma PUBLIC PkgConfig::GTK PkgConfig::WEBKIT PkgConfig::NOTIFY PkgConfig::DBUSMENU Threads::Threads)
kora_testes(plataforma)
