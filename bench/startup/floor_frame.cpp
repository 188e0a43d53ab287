// The floor of a first frame: the least a program can do to show one picture with SDL's
// software renderer and save it. It starts SDL, makes a WxH software target, loads one PNG,
// clears, draws the picture once and writes the target as a PNG, the steps every headless
// `--screenshot` run takes as well. process_start_bench runs it beside the game.
//
//     floor_frame PICTURE.png OUT.png WIDTH HEIGHT
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: floor_frame PICTURE.png OUT.png WIDTH HEIGHT\n");
        return 2;
    }
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (SDL_Init(0) != 0) return 1;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!renderer || !picture) {
        std::fprintf(stderr, "floor_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect where{(w - picture->w) / 2, (h - picture->h) / 2, picture->w, picture->h};
    SDL_RenderCopy(renderer, texture, nullptr, &where);
    SDL_RenderPresent(renderer);
    const int saved = IMG_SavePNG(target, argv[2]);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    SDL_Quit();
    return saved == 0 ? 0 : 1;
}
