// The updater's program-wide constants live with its classes.
