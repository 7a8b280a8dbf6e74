# The kora-dudi executable: start-up, window and its web view.
file(GLOB KORA_APP_FONTES CONFIGURE_DEPENDS main.cpp janela*.cpp)
add_executable(kora-dudi ${KORA_APP_FONTES})
target_link_libraries(kora-dudi PRIVATE kora_comandos kora_chave_oficial)
