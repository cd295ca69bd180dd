#error "OpenGL belongs to the kit's GL renderer (SRC/kit/kitgl*.cpp): draw through the kit"
