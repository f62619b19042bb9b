// The source of scripts/check-windows's precompiled header target.
