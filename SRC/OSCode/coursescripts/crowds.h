// crowds.h -- the trackside crowds: their animation tables from the crowd texture.
#ifndef CROWDS_H
#define CROWDS_H

// Builds the crowd animations; called once while the permanent data loads.
void SetUpCrowdAnims(void);

#endif
