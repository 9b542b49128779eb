-- brenvo 1.2 to 1.3: numbers and dates in Oracle's text functions and in LIKE.
\echo Use "ALTER EXTENSION brenvo UPDATE" to load this file. \quit

CREATE OR REPLACE FUNCTION brenvo.extension_version() RETURNS text AS 'SELECT ''1.3''::text' LANGUAGE sql IMMUTABLE PARALLEL SAFE;

-- A number or a date where a text function or LIKE takes a text turns to text as TO_CHAR
-- writes it (UPPER(CODIGO), CODIGO LIKE '12%'), as Oracle converts it; a text keeps the
-- functions above (and an index on UPPER(column) serves it as before).
CREATE FUNCTION brenvo.upper(numeric) RETURNS text AS 'SELECT pg_catalog.upper(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lower(numeric) RETURNS text AS 'SELECT pg_catalog.lower(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.initcap(numeric) RETURNS text AS 'SELECT brenvo.initcap(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trim(numeric) RETURNS text AS 'SELECT brenvo.trim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(numeric) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(numeric, text) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(numeric) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(numeric, text) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.replace(numeric, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.replace(numeric, text, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2, $3)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.translate(numeric, text, text) RETURNS text AS 'SELECT brenvo.translate(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.upper(timestamp) RETURNS text AS 'SELECT pg_catalog.upper(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lower(timestamp) RETURNS text AS 'SELECT pg_catalog.lower(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.initcap(timestamp) RETURNS text AS 'SELECT brenvo.initcap(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.trim(timestamp) RETURNS text AS 'SELECT brenvo.trim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(timestamp) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.ltrim(timestamp, text) RETURNS text AS 'SELECT brenvo.ltrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(timestamp) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rtrim(timestamp, text) RETURNS text AS 'SELECT brenvo.rtrim(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.replace(timestamp, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.replace(timestamp, text, text) RETURNS text AS 'SELECT brenvo.replace(NULLIF(brenvo.txt($1), ''''), $2, $3)' LANGUAGE sql IMMUTABLE;
CREATE FUNCTION brenvo.translate(timestamp, text, text) RETURNS text AS 'SELECT brenvo.translate(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(numeric, text) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(timestamp, text) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(numeric, text, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(timestamp, text, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(numeric, text, numeric, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3, $4)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.instr(timestamp, text, numeric, numeric) RETURNS bigint AS 'SELECT brenvo.instr(brenvo.txt($1), $2, $3, $4)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(timestamp, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.substr(timestamp, numeric, numeric) RETURNS text AS 'SELECT brenvo.substr(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.length(timestamp) RETURNS bigint AS 'SELECT brenvo.length(brenvo.txt($1))' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(timestamp, numeric) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.lpad(timestamp, numeric, text) RETURNS text AS 'SELECT brenvo.lpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(timestamp, numeric) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.rpad(timestamp, numeric, text) RETURNS text AS 'SELECT brenvo.rpad(brenvo.txt($1), $2, $3)' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_like(numeric, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.number_not_like(numeric, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.!~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_like);
CREATE OPERATOR brenvo.!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = brenvo.number_not_like);
CREATE FUNCTION brenvo.date_like(timestamp, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE FUNCTION brenvo.date_not_like(timestamp, text) RETURNS boolean
  AS 'SELECT brenvo.txt($1) OPERATOR(pg_catalog.!~~) $2' LANGUAGE sql IMMUTABLE STRICT;
CREATE OPERATOR brenvo.~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = brenvo.date_like);
CREATE OPERATOR brenvo.!~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = brenvo.date_not_like);
