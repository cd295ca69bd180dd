#error "SDL2, libpng and Dear ImGui belong to the platform layer (SRC/platform): use its plat_*.h calls"
