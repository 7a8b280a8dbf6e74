import { cleanup, fireEvent, render, screen } from '@testing-library/preact';
import { Store } from 'lucide-preact';
import { afterEach, expect, it, vi } from 'vitest';
import { Cabecalho } from './Cabecalho';
import { CampoLinha } from './CampoLinha';
import { Carregando, FalhaCarregar } from './Carregando';
import { Faixa } from './Faixa';
import { Secao } from './Secao';

afterEach(cleanup);

it('page blocks expose their structure to assistive tech', () => {
  render(
    <main>
      <Cabecalho
        trilha="Loja · Meu bot"
        titulo="Produtos"
        icone={Store}
        descricao="O que você vende."
      >
        <button type="button">Novo produto</button>
      </Cabecalho>
      <Faixa titulo="Falta o token" acoes={<button type="button">Colar</button>}>
        O bot não liga sem ele.
      </Faixa>
      <Secao rotulo="Básico" descricao="Aparece no Discord.">
        <CampoLinha
          rotulo="Nome"
          para="nome"
          falta="Falta o nome do produto"
          dica="Até 100 caracteres."
        >
          <input id="nome" type="text" />
        </CampoLinha>
      </Secao>
    </main>,
  );
  expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Produtos');
  expect(screen.getByRole('region', { name: 'Básico' })).toBeTruthy();
  expect(screen.getByLabelText('Nome').id).toBe('nome');
  const marca = screen.getByRole('img', { name: 'Falta o nome do produto' });
  expect([marca.textContent, marca.getAttribute('title')]).toEqual([
    '!',
    'Falta o nome do produto',
  ]);
  expect(screen.getByText('Falta o token').tagName).toBe('P');
  // Decorative icons stay out of the accessibility tree.
  expect(document.querySelector('svg')?.getAttribute('aria-hidden')).toBe('true');
});

it('loading and failure blocks use the generic texts', () => {
  const tentar = vi.fn();
  render(
    <div>
      <Carregando />
      <FalhaCarregar aoTentar={tentar} detalhe="Sem conexão com a internet." />
    </div>,
  );
  expect(screen.getByRole('status').textContent).toBe('Carregando…');
  expect(screen.getByText('Essa parte não carregou direito.')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Tentar de novo' }));
  expect(tentar).toHaveBeenCalledTimes(1);
});
