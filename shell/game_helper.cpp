// Session state: both values start at 1 with the process.
#include "shell/game_helper.h"

int GameHelper::IDIOMA = 1;
int GameHelper::DIFICULTAD = 1;
