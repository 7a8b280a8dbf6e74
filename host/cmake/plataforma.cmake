# Desktop backends behind plataforma/ (plataforma.hpp, fabrica.hpp, laco.hpp):
# the platform-neutral files plus one backend folder.
set(KORA_PLATAFORMA_BACKEND gtk CACHE STRING "Desktop backend folder under host/plataforma/")
add_custom_command(OUTPUT ${KORA_GERADO}/icone_kora.cpp
  COMMAND embutir ${CMAKE_CURRENT_SOURCE_DIR}/plataforma/icone.png ${KORA_GERADO}/icone_kora.cpp kora_icone
  DEPENDS embutir ${CMAKE_CURRENT_SOURCE_DIR}/plataforma/icone.png VERBATIM)
file(GLOB KORA_PLATAFORMA_FONTES CONFIGURE_DEPENDS plataforma/*.cpp plataforma/${KORA_PLATAFORMA_BACKEND}/*.cpp)
add_library(kora_plataforma STATIC ${KORA_PLATAFORMA_FONTES} ${KORA_GERADO}/icone_kora.cpp)
target_include_directories(kora_plataforma PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kora_plataforma PUBLIC PkgConfig::GTK PkgConfig::WEBKIT PkgConfig::NOTIFY PkgConfig::DBUSMENU
  Threads::Threads PRIVATE nlohmann_json::nlohmann_json)
kora_testes(plataforma nlohmann_json::nlohmann_json)
