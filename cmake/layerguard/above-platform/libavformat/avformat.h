#error "libav belongs to the platform layer (SRC/platform/plat_movie): use its plat_*.h calls"
