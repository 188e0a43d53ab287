// Session state shared by the menu and every game: the chosen language and difficulty.
#pragma once

class GameHelper {
  public:
    // 1 English, 2 Spanish, 3 Portuguese.
    static int IDIOMA;
    // 1 easy, 2 normal, 3 hard.
    static int DIFICULTAD;
};
